# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# A Debian package: cpack -G DEB in the build folder. Its library dependencies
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
include(CPack)

# The program resolves every symbol at start, so its GOT can be made read-only
# (full RELRO). Qt's libraries bind so already; the program's own few hundred
# imports cost less than bench/startup.sh can tell apart from noise.
option(TINTSMITH_BIND_NOW "Link tintsmith with -z now" ON)

# The libraries of this project that TARGET links, TARGET's own name first.
function(tintsmith_linked_targets target out)
    set(found ${target})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(TARGET ${library})
            get_target_property(imported ${library} IMPORTED)
            if(NOT imported)
                tintsmith_linked_targets(${library} more)
                list(APPEND found ${more})
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Run once the whole tree is configured, when bench/'s copy of the program
# exists too.
function(tintsmith_package_build_settings)
    # The folders' paths go out of the debugging information, and with them out
    # of the build ID that the stripped binary keeps: two checkouts or build
    # folders of other names give the same binary.
    tintsmith_linked_targets(tintsmith packaged)
    foreach(target IN LISTS packaged)
        target_compile_options(${target} PRIVATE
            -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
    endforeach()
    if(TINTSMITH_BIND_NOW)
        # The benchmark's copy binds the same way, so that it measures what is shipped.
        foreach(program tintsmith tintsmith_firstpaint)
            if(TARGET ${program})
                target_link_options(${program} PRIVATE LINKER:-z,now)
            endif()
        endforeach()
    endif()
endfunction()
cmake_language(DEFER CALL tintsmith_package_build_settings)
