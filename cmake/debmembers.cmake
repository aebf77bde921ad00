# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Run by cpack after it made the packages (CPACK_PACKAGE_FILES): each member of
# a .deb, an ar archive, gets the mode 100644 in its header. An ar header is 60
# bytes: name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n"; the first
# follows the 8-byte "!<arch>\n", each next one its member, padded to even.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${deb}" deb_size)
    set(header 8)
    while(header LESS deb_size)
        file(READ "${deb}" fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${deb}: no ar header at byte ${header}")
        endif()
        math(EXPR mode_at "${header} + 40")
        execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none"
            sh "${deb}" ${mode_at} COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
