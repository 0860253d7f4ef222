# Writes the page's index.html without its comments and indentation, which a player's browser
# has no use for: cmake -DSOURCE=... -DTARGET=... -P this. On a slow line every byte of the
# page comes before anything the page loads. Only whole comments go: HTML's, CSS's and
# JavaScript's block comments, and the script's lines that are a comment alone (the script has
# no text across lines, where a line's start would matter).
file(READ ${SOURCE} html)
string(REGEX REPLACE "<!--([^-]|-[^-]|--[^>])*-->\n?" "" html "${html}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" html "${html}")
string(REGEX REPLACE "\n[ \t]+" "\n" html "${html}")
string(REGEX REPLACE "\n//[^\n]*" "" html "${html}")
string(REGEX REPLACE "\n\n+" "\n" html "${html}")
file(WRITE ${TARGET} "${html}")
