# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# A Debian package: cpack in the build folder, the package target, or the
# package preset (cmake --workflow --preset package). Its library dependencies
# come from dpkg-shlibdeps; the X platform plugin and the font Qt cannot see
# as libraries are named here, and the Wayland platform is recommended.
# With SOURCE_DATE_EPOCH set, every time stamp in it is that one, so two
# builds of one commit give the same package bit for bit.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintsmith)
set(CPACK_PACKAGE_CONTACT "The Tintsmith developers <tintsmith@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# Qt's Wayland platform plugin: in qt6-wayland on Debian 12 and 13; on 14 in
# libqt6waylandclient6, on which qt6-wayland depends, beside the decorations
# qt6-wayland itself carries. So qt6-wayland brings it on all three, where
# libqt6waylandclient6 alone would not on 12 and 13.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
Tintsmith is a small desktop utility for people who write web pages. Three
scroll bars mix a colour from its red, green and blue channels, 0 to 255; a
swatch shows the mix, and each channel reads as a decimal number and as a
two-digit hex pair. One button shows the six-digit HTML code in a box to copy
from; another opens a chooser of 62 colours that moves the bars. Every
function can be reached with the keyboard alone.]])
# The build keeps its debugging information; the package's binary goes
# without, and without the compilers' idents either, as dh_strip leaves it.
set(CPACK_STRIP_FILES ON)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tintsmith>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
# The folders the package creates are drwxr-xr-x whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# cpack writes the package's ar members with the mode its umask leaves them
# (rw-rw-r-- under 0002), and no setting changes that; this script sets them to
# rw-r--r--, as dpkg-deb writes them, whatever the builder's umask.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debmembers.cmake)
include(CPack)
