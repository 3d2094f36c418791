# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DDIR=<pictures> -DNAMES=<a,b,...> -DOUTPUT=<file.cpp> -P embed_pictures.cmake
# Writes a C++ source holding each DIR/<name>.png byte for byte as the array
# <name>_png and its length <name>_png_size, declared in resources/embedded.h.
# Plain CMake, so the build needs neither xxd nor Qt's resource compiler.
foreach(var DIR NAMES OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_pictures.cmake: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" names "${NAMES}")
string(REPEAT "[0-9a-f]" 32 sixteen_bytes)
set(text "// Generated from resources/pictures by embed_pictures.cmake; edits are lost.\n")
string(APPEND text "#include \"resources/embedded.h\"\n\nnamespace resources::embedded {\n")
foreach(name IN LISTS names)
  file(READ "${DIR}/${name}.png" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "embed_pictures.cmake: ${DIR}/${name}.png is empty")
  endif()
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line, then each byte as 0x.., entry.
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND text "\nconst unsigned char ${name}_png[] = {\n${hex}\n};\n")
  string(APPEND text "const std::size_t ${name}_png_size = ${size};\n")
endforeach()
string(APPEND text "\n}  // namespace resources::embedded\n")
file(WRITE "${OUTPUT}" "${text}")
