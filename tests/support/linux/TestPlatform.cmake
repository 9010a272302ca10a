# SPDX-License-Identifier: MIT
# Linux: the suites run as they are built, fontconfig finds the installed faces and the program's
# own substitutions stand in for the templates' faces. Nothing to add.
