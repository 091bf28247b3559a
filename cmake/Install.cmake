# Installing Marquetrix like any desktop program, and the Debian package built from the same rules:
#   <prefix>/lib/marquetrix/        the program folder: Marquetrix, marquetrix-tool, Data/, Fonts/, the help document
#   <prefix>/bin/marquetrix         -> ../lib/marquetrix/Marquetrix
#   <prefix>/bin/marquetrix-tool    -> ../lib/marquetrix/marquetrix-tool
#   <prefix>/share/applications/marquetrix.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/marquetrix.png
# The program finds its data beside its real executable, so the links in bin/ may point into the folder.

set(MARQUETRIX_INSTALL_DIR lib/marquetrix)

install(TARGETS Marquetrix marquetrix-tool RUNTIME DESTINATION ${MARQUETRIX_INSTALL_DIR})
# marquetrix-tool loads the image reader from its own folder for pictures other than plain bitmaps.
install(TARGETS marquetrix_imagereader LIBRARY DESTINATION ${MARQUETRIX_INSTALL_DIR})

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

install(FILES ${CMAKE_SOURCE_DIR}/data/marquetrix.desktop DESTINATION share/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor DESTINATION share/icons OPTIONAL
        FILES_MATCHING PATTERN "marquetrix.png" PATTERN "marquetrix.svg")

# cpack -G DEB in the build folder gives marquetrix_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME marquetrix)
set(CPACK_PACKAGE_VENDOR "Marquetrix")
set(CPACK_PACKAGE_CONTACT "Marquetrix support <support@marquetrix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ASCII art gallery, image-to-HTML converter and banner maker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Marquetrix shows a library of ASCII-art pictures in seven categories and copies them to the\n"
       "clipboard, turns a bitmap into an HTML page drawn with coloured characters, and turns a line\n"
       "of text into big banner letters made of characters.")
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
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6sql6, libqt6sql6-sqlite, fonts-wqy-zenhei, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
