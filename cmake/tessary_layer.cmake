# The layers of the core, each an object library over one folder of src/.
#
# tessary_expose(TARGET FOLDER) lets TARGET and whatever links it include "FOLDER/name.h", and
# nothing else of src/: each folder is reached through a link of its own in the build tree.
function(tessary_expose target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tessary_layer(NAME SOURCES file.cpp ... [USES layer ...]) builds tessary_NAME from
# src/NAME/<sources>; its code sees its own headers and those of the layers it uses.
function(tessary_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "SOURCES;USES")
  list(TRANSFORM L_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${name}/)
  add_library(tessary_${name} OBJECT ${L_SOURCES})
  tessary_expose(tessary_${name} ${name})
  list(TRANSFORM L_USES PREPEND tessary_)
  target_link_libraries(tessary_${name} PUBLIC ${L_USES})
endfunction()
