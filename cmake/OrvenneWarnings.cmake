# SPDX-License-Identifier: GPL-3.0-or-later
# orvenne_warnings(TARGET [CONVERSION]): the warnings every target of the
# project is built with, made errors when ORVENNE_WERROR is on (as in CI).
# CONVERSION adds -Wconversion, kept for the Qt-free libraries that read
# outside input (picture files, OAL files, databases, dates typed by hand),
# where a silent narrowing is a way in for a hostile file.
function(orvenne_warnings target)
  cmake_parse_arguments(W "CONVERSION" "" "" ${ARGN})
  if(W_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvenne_warnings(${target}): unknown arguments ${W_UNPARSED_ARGUMENTS}")
  endif()
  set(options -Wall -Wextra -Wpedantic -Wshadow)
  if(W_CONVERSION)
    # clang's -Wconversion also takes in -Wsign-conversion, which g++ keeps
    # apart; turned back off so both compilers ask the same of the code.
    list(APPEND options -Wconversion $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
  endif()
  if(ORVENNE_WERROR)
    list(APPEND options -Werror)
  endif()
  target_compile_options(${target} PRIVATE ${options})
endfunction()
