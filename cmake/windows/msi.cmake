# Builds the Windows Installer package from a Windows build folder:
#   cmake -DBUILD_DIR=build/windows -DVERSION=2.0.0 -DOUTPUT=tessary.msi -P cmake/windows/msi.cmake
# It installs the build, stripped, into BUILD_DIR/packaging/msi/files (what the zip holds) and
# runs wixl over tessary.wxs there. The tessary_msi target passes the project's version; a test
# may pass a higher one to make an upgrade.
foreach(var BUILD_DIR VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "msi.cmake needs -D${var}=...")
  endif()
endforeach()
find_program(TESSARY_WIXL wixl)
if(NOT TESSARY_WIXL)
  message(FATAL_ERROR "wixl not found (apt-get install wixl)")
endif()
get_filename_component(OUTPUT "${OUTPUT}" ABSOLUTE)
get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(REMOVE "${OUTPUT}")
set(work "${BUILD_DIR}/packaging/msi")
file(REMOVE_RECURSE "${work}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${work}/files" --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/../../share/icons/tessary.ico" "${work}/tessary.ico")
# The installed size for the entry in the installed programs, in KiB as Windows counts it.
file(GLOB_RECURSE staged "${work}/files/*")
set(bytes 0)
foreach(file IN LISTS staged)
  file(SIZE "${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR size_kib "(${bytes} + 1023) / 1024")
# A component code of this build's own for what it writes under its product code's key.
string(RANDOM LENGTH 32 seed)
string(TIMESTAMP now "%s%f")
string(UUID entry_guid NAMESPACE 4CEA406D-59A0-4973-B617-1B2B7C87BC51 NAME "${seed}${now}" TYPE SHA1
       UPPER)
execute_process(COMMAND "${TESSARY_WIXL}" -a x64 -D "Version=${VERSION}" -D StageDir=files
                        -D Icon=tessary.ico -D "SizeKiB=${size_kib}"
                        -D "EntryGuid=${entry_guid}" -o "${OUTPUT}"
                        "${CMAKE_CURRENT_LIST_DIR}/tessary.wxs"
                WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
# wixl can report success without having written the file.
if(NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "wixl wrote no ${OUTPUT}")
endif()
message(STATUS "Wrote ${OUTPUT}")
