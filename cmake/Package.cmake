# What the install adds to the programs and their data (septet_program() and the data
# directory install those): the manual page, with a link for each program; the desktop
# entry and its icon (tools/ draws the icon); the package's changelog and copyright.
# Then the Debian package CPack makes of the install: `cpack -G DEB` in a build
# directory writes septet_VERSION_ARCH.deb, its dependencies found by dpkg-shlibdeps.

set(septet_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(septet_man_directory ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${septet_man_directory})

# The changelog's newest entry is the package's version: it must be the project's.
file(STRINGS ${septet_packaging}/changelog septet_changelog_top LIMIT_COUNT 1)
if(NOT septet_changelog_top MATCHES "^septet \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${septet_changelog_top}': "
                      "its newest entry must be for version ${PROJECT_VERSION}")
endif()

# Manual pages and changelogs are installed compressed, without a time stamp in the
# compressed file, so that a build makes the same package every time.
function(septet_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()

set(SEPTET_VERSION ${PROJECT_VERSION})
configure_file(${septet_packaging}/septet.1 ${septet_man_directory}/septet.1 @ONLY)
septet_gzip(${septet_man_directory}/septet.1 ${septet_man_directory}/septet.1.gz)
set(septet_doc_directory ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${septet_doc_directory})
septet_gzip(${septet_packaging}/changelog ${septet_doc_directory}/changelog.gz)
add_custom_target(septet_documents ALL DEPENDS ${septet_man_directory}/septet.1.gz ${septet_doc_directory}/changelog.gz)

install(FILES ${septet_man_directory}/septet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
get_property(septet_programs GLOBAL PROPERTY SEPTET_PROGRAMS)
foreach(program IN LISTS septet_programs)
  file(CREATE_LINK septet.1.gz ${septet_man_directory}/${program}.1.gz SYMBOLIC)
  install(FILES ${septet_man_directory}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${septet_packaging}/septet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${septet_doc_directory}/changelog.gz ${septet_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME septet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Septet maintainers <maintainers@users.noreply.c-seed-ea76926f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven classic console programs in a window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Septet rebuilds seven classic educational and utility programs of a 1980s PC\n"
    "console, with its text screen, colour graphics, keyboard and speaker, so that\n"
    "they run on a desktop in a window with sound: telephone letters, wire-frame\n"
    "airplane views with stereo pairs, a storm tracker, weather conversions, a\n"
    "vocabulary quiz, and illustrated lessons on sticky collisions and on comets.\n"
    "The septet menu starts them; each is also a command of its own, and all of\n"
    "them run headless from a key script, writing screenshots and recordings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
