# Installing Marquetrix like any desktop program, and the Debian package built from the same rules:
#   <prefix>/lib/marquetrix/        the program folder: Marquetrix, marquetrix-tool, Data/, Fonts/, the help document
#   <prefix>/bin/marquetrix         -> ../lib/marquetrix/Marquetrix
#   <prefix>/bin/marquetrix-tool    -> ../lib/marquetrix/marquetrix-tool
#   <prefix>/share/applications/example.marquetrix.Marquetrix.desktop
#   <prefix>/share/metainfo/example.marquetrix.Marquetrix.metainfo.xml   what software centres show
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/marquetrix.png
#   <prefix>/share/man/man1/marquetrix.1.gz, marquetrix-tool.1.gz
#   <prefix>/share/bash-completion/completions/marquetrix-tool
#   <prefix>/share/doc/marquetrix/copyright, changelog.gz
# The program finds its data beside its real executable, so the links in bin/ may point into the folder.

set(MARQUETRIX_INSTALL_DIR lib/marquetrix)

install(TARGETS Marquetrix marquetrix-tool RUNTIME DESTINATION ${MARQUETRIX_INSTALL_DIR})
# marquetrix-tool loads the image reader and its commands that need more than Qt Core from modules in its own
# folder: every module the build makes is on one list.
get_property(marquetrix_modules GLOBAL PROPERTY MARQUETRIX_PROGRAM_MODULES)
install(TARGETS ${marquetrix_modules} LIBRARY DESTINATION ${MARQUETRIX_INSTALL_DIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Data/ DESTINATION ${MARQUETRIX_INSTALL_DIR}/Data
        FILES_MATCHING PATTERN "*.txt")
# The catalogue is built from the category files during the build.
install(FILES ${MARQUETRIX_APP_DIR}/Data/Data.mdb DESTINATION ${MARQUETRIX_INSTALL_DIR}/Data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Fonts/ DESTINATION ${MARQUETRIX_INSTALL_DIR}/Fonts
        FILES_MATCHING PATTERN "*.txt")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/help/ DESTINATION ${MARQUETRIX_INSTALL_DIR})

# Relative links, so that the installed tree can be moved and the package's staging folder works too.
set(marquetrix_link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${marquetrix_link_dir})
foreach(program IN ITEMS Marquetrix marquetrix-tool)
    string(TOLOWER ${program} link)
    file(CREATE_LINK ../${MARQUETRIX_INSTALL_DIR}/${program} ${marquetrix_link_dir}/${link} SYMBOLIC)
    install(FILES ${marquetrix_link_dir}/${link} DESTINATION bin)
endforeach()

# The desktop entry's name is the program's id; the metainfo file and the window's desktop file name use it too.
set(MARQUETRIX_APP_ID example.marquetrix.Marquetrix)
install(FILES ${CMAKE_SOURCE_DIR}/data/${MARQUETRIX_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${MARQUETRIX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/completion/marquetrix-tool DESTINATION share/bash-completion/completions)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor DESTINATION share/icons OPTIONAL
        FILES_MATCHING PATTERN "marquetrix.png" PATTERN "marquetrix.svg")

# The package's documents as Debian keeps them: the machine-readable copyright file and the changelog, gzipped
# without a time stamp so that every build gives the same bytes.
set(marquetrix_changelog ${CMAKE_BINARY_DIR}/package-docs/changelog)
add_custom_command(OUTPUT ${marquetrix_changelog}.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/debian/changelog ${marquetrix_changelog}
                   COMMAND gzip -9nf ${marquetrix_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog VERBATIM)
add_custom_target(marquetrix_package_docs ALL DEPENDS ${marquetrix_changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${marquetrix_changelog}.gz DESTINATION share/doc/marquetrix)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME marquetrix)

# cpack -G DEB in the build folder gives marquetrix_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME marquetrix)
set(CPACK_PACKAGE_VENDOR "Marquetrix")
set(CPACK_PACKAGE_CONTACT "Marquetrix support <support@marquetrix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ASCII art gallery, image-to-HTML converter, banner maker and text art")
# Lines of at most 79 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Marquetrix shows a library of ASCII-art pictures in seven categories and\n"
       "copies them to the clipboard, turns a bitmap into an HTML page drawn with\n"
       "coloured characters, turns a line of text into big banner letters made of\n"
       "characters, and draws a picture as text art for the terminal or a page.\n"
       "marquetrix-tool does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.marquetrix.example/ASCII/Index.htm")
# Libraries found by dpkg-shlibdeps are added to these; the plug-ins and fonts are loaded at run time, so they are
# named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6sql6, libqt6sql6-sqlite, fonts-wqy-zenhei, fonts-wqy-microhei, fonts-dejavu-core")
# xdg-open shows the converted pages and the help document; figlet and toilet's fonts are for FIGlet banners; Qt's
# translations give its own dialogs their Chinese; Noto draws banners in the scripts DejaVu lacks; Qt's extra image
# readers open WebP, TGA and the like, and Qt SVG draws SVG files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, figlet, toilet-fonts, qt6-translations-l10n, fonts-noto-core, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
