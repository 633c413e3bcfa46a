# What a player installs on Linux: `cmake --install` lays the game out under the prefix, and CPack makes a
# Debian package of that layout.
#   games/vantrel                      the launcher: starts the game from the player's run folder (Debian
#                                      keeps the programs a player starts in games/)
#   libexec/vantrel/vantrel            the game itself
#   share/vantrel/data/                the built data files, read only
#   share/vantrel/settings.ini         the commented example the launcher copies into a new run folder
#   share/applications/vantrel.desktop and share/icons/hicolor/32x32/apps/vantrel.png (the window's picture)
#   share/doc/vantrel/                 copyright and changelog; share/man/man6/vantrel.6.gz
include(GNUInstallDirs)

# The launcher finds the game relative to its own place, so every directory must lie under the prefix.
foreach(dir LIBEXECDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the launcher finds the game from "
                        "its own place")
  endif()
endforeach()

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(share_dir ${CMAKE_INSTALL_DATADIR}/vantrel)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantrel)
set(VANTREL_MAINTAINER "Vantrel maintainers <maintainers@users.noreply.c-seed-bc3159a5.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(launcher_dir games)
set(VANTREL_LAUNCHER_TO_PREFIX ..)
set(VANTREL_PROGRAM ${CMAKE_INSTALL_LIBEXECDIR}/vantrel/vantrel)
set(VANTREL_DATA ${share_dir}/data)
set(VANTREL_SETTINGS_EXAMPLE ${share_dir}/settings.ini)
configure_file(${packaging_dir}/vantrel.sh.in ${CMAKE_BINARY_DIR}/packaging/vantrel @ONLY)

# Debian wants the changelog and manual pages compressed at the highest level, with no name or time inside.
function(vantrel_gzip source output)
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${output} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()
set(VANTREL_VERSION ${PROJECT_VERSION})
configure_file(${packaging_dir}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
vantrel_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
vantrel_gzip(${packaging_dir}/vantrel.6 ${CMAKE_BINARY_DIR}/packaging/vantrel.6.gz)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${packaging_dir}/changelog ${packaging_dir}/vantrel.6)

get_property(desktop_icon GLOBAL PROPERTY TEVRAK_DESKTOP_ICON_FILE)
install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vantrel)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/vantrel DESTINATION ${launcher_dir})
install(DIRECTORY ${TEVRAK_DATA_DIR}/ DESTINATION ${VANTREL_DATA})
install(FILES ${packaging_dir}/settings.ini DESTINATION ${share_dir})
install(FILES ${packaging_dir}/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantrel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_dir}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VANTREL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time 3D duel against a computer enemy")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The package's long description (CPack puts the summary above it as the synopsis).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vantrel is a one-on-one duel seen from the side: your fighter against a\n"
  "computer enemy that walks in, winds up, strikes and recovers in fixed timing\n"
  "patterns. Walk, jump, dodge, and strike with light or heavy attacks. The\n"
  "window title keeps the score. A demo mode plays the duel by itself.\n"
  "\n"
  "The game keeps its settings and log in the player's own folder,\n"
  "~/.local/share/vantrel.")
# The libraries the game links are named by dpkg-shlibdeps from the built program; OpenGL itself is opened
# by libepoxy at run time, so no link names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
