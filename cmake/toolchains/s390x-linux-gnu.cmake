# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Debian s390x: cmake --preset cross-s390x, or -DCMAKE_TOOLCHAIN_FILE=this file.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
