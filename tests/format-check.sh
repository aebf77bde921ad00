#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Fails when any of the given sources is not formatted as .clang-format says.
# Usage: format-check.sh FILE...
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 77; }
exec clang-format --dry-run --Werror "$@"
