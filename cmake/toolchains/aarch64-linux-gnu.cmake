# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Debian arm64: cmake --preset cross-arm64, or -DCMAKE_TOOLCHAIN_FILE=this file.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
