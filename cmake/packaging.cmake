# Packaging: the app id, the man pages, the AppStream metainfo, the licence and a Debian
# package (`cpack -G DEB` in a build folder, or the `package` target).
# Included from the top CMakeLists.txt before the programs' folders, which use TESSARY_APP_ID.
# The Windows zip holds the programs in its top folder.
if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
endif()
include(GNUInstallDirs)
# Folders that installing creates are rwxr-xr-x whatever the umask, as packages want them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The reverse-DNS id of the game: the desktop entry's and the metainfo's file names, the
# metainfo's <id> and the desktop file name the program gives the window system.
set(TESSARY_APP_ID io.github.tessary.Tessary)
# The day this version was released: the metainfo's release, the man pages' and the Debian
# changelog's dates. A new version adds its own entry to the metainfo and the changelog.
set(TESSARY_RELEASE_DATE 2026-12-18)
set(TESSARY_MAINTAINER "The Tessary developers <tessary@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package: a name and an e-mail address")

# The release date as seconds since 1970 and in the form of RFC 2822 (days from the civil
# date, shifted to a year that starts in March).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _date
       "${TESSARY_RELEASE_DATE}")
if(NOT _date)
  message(FATAL_ERROR "TESSARY_RELEASE_DATE is not YYYY-MM-DD: ${TESSARY_RELEASE_DATE}")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "${CMAKE_MATCH_2}")
math(EXPR _day "${CMAKE_MATCH_3}")
set(_dd ${CMAKE_MATCH_3})
if(_month LESS_EQUAL 2)
  math(EXPR _y "${_year} - 1")
  math(EXPR _m "${_month} + 9")
else()
  set(_y ${_year})
  math(EXPR _m "${_month} - 3")
endif()
math(EXPR _days "365 * ${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400
                 + (153 * ${_m} + 2) / 5 + ${_day} - 719469")
math(EXPR TESSARY_RELEASE_EPOCH "${_days} * 86400")
math(EXPR _weekday "(${_days} + 4) % 7")
set(_names Sun Mon Tue Wed Thu Fri Sat)
list(GET _names ${_weekday} _weekday_name)
math(EXPR _month_index "${_month} - 1")
set(_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _names ${_month_index} _month_name)
set(TESSARY_RELEASE_DATE_RFC2822
    "${_weekday_name}, ${_dd} ${_month_name} ${_year} 00:00:00 +0000")

set(_packaging ${PROJECT_BINARY_DIR}/packaging)

# Man pages, written in scdoc: the game's in section 6, the tools' in section 1. They and the
# metainfo are for Unix desktops; a Windows build installs neither.
if(UNIX)
  find_program(TESSARY_SCDOC scdoc)
endif()
set(_man_pages tessary-maze.1 tessary-render.1)
if(TESSARY_WITH_QT)
  list(APPEND _man_pages tessary.6)
endif()
if(TESSARY_SCDOC)
  set(_man_outputs)
  foreach(page ${_man_pages})
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.scd ${_packaging}/man/${page}.scd @ONLY)
    add_custom_command(
      OUTPUT ${_packaging}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TESSARY_RELEASE_EPOCH}
              sh -c [["$1" < "$2" > "$3" && gzip -9nc "$3" > "$3.gz"]] scdoc
              ${TESSARY_SCDOC} ${_packaging}/man/${page}.scd ${_packaging}/man/${page}
      DEPENDS ${_packaging}/man/${page}.scd
      COMMENT "Writing the man page ${page}"
      VERBATIM)
    list(APPEND _man_outputs ${_packaging}/man/${page}.gz)
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${_packaging}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  add_custom_target(tessary_man ALL DEPENDS ${_man_outputs})
elseif(UNIX)
  message(STATUS "scdoc not found: the man pages are not built (apt-get install scdoc)")
endif()

# The AppStream metainfo that software centres show.
if(TESSARY_WITH_QT AND UNIX)
  configure_file(${PROJECT_SOURCE_DIR}/share/metainfo/tessary.metainfo.xml.in
                 ${_packaging}/${TESSARY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${_packaging}/${TESSARY_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Everything that `cmake --install` installs, without the tests and benchmarks.
add_custom_target(tessary_install_files)
add_dependencies(tessary_install_files tessary-maze tessary-render)
if(TESSARY_WITH_QT)
  add_dependencies(tessary_install_files tessary)
endif()
if(TARGET tessary_man)
  add_dependencies(tessary_install_files tessary_man)
endif()

# The Windows zip (`cpack -G ZIP` in the cross build): tessary.exe, the tools, a README.txt and
# the licence, in one folder.
if(WIN32)
  add_dependencies(tessary_install_files tessary)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README.txt.in ${_packaging}/README.txt @ONLY)
  install(FILES ${_packaging}/README.txt DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME tessary)
  set(_windows_package tessary-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_PACKAGE_FILE_NAME ${_windows_package})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  include(CPack)

  # The Windows Installer package beside the zip, with the same files (`tessary_msi` target;
  # Debian's wixl builds it).
  add_custom_target(tessary_msi
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${PROJECT_BINARY_DIR}/${_windows_package}.msi
            -P ${PROJECT_SOURCE_DIR}/cmake/windows/msi.cmake
    COMMENT "Building ${_windows_package}.msi"
    VERBATIM)
  add_dependencies(tessary_msi tessary_install_files)
  return()
endif()

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# The Debian package: everything above and the programs, with a copyright file in Debian's
# machine-readable form (the licence's text from LICENSE) and a gzipped Debian changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" _license "${_license}")
string(STRIP "${_license}" _license)
string(REPLACE "\n\n" "\n.\n" _license "${_license}")
string(REPLACE "\n" "\n " TESSARY_LICENSE_TEXT " ${_license}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${_packaging}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${_packaging}/changelog @ONLY)
add_custom_command(
  OUTPUT ${_packaging}/changelog.gz
  COMMAND sh -c [[gzip -9nc "$1" > "$1.gz"]] gzip ${_packaging}/changelog
  DEPENDS ${_packaging}/changelog
  VERBATIM)
add_custom_target(tessary_changelog ALL DEPENDS ${_packaging}/changelog.gz)
add_dependencies(tessary_install_files tessary_changelog)
install(FILES ${_packaging}/copyright ${_packaging}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessary)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "The Tessary developers")
set(CPACK_PACKAGE_CONTACT "${TESSARY_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game drawn in perspective")
# The long description as dpkg shows it: lines of at most 79 characters, paragraphs apart.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Every game of Tessary is a fresh random maze that fills the window, drawn in
perspective as a floor with solid wall blocks; a scroll bar tilts the view.
Walk the mark from the entrance at the far edge to the exit at the near edge,
with square cells or flat-topped hexagons. The game's menus and messages are
in Chinese.

The package also holds two command-line tools on the game's own code:
tessary-maze prints mazes, their seed search and their layout as text, and
tessary-render plays a game without a window and saves its picture as a PNG
file.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/games.cmake)
include(CPack)
