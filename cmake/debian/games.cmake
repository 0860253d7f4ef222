# Run by CPack on the staged files before it packs them: Debian keeps the programs of games in
# /usr/games, so the Debian package moves the game there. The tools stay in /usr/bin, and
# `cmake --install` keeps the game in bin/ as well.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${_root}/bin/tessary")
  file(MAKE_DIRECTORY "${_root}/games")
  file(RENAME "${_root}/bin/tessary" "${_root}/games/tessary")
endif()
