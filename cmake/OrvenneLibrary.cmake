# SPDX-License-Identifier: GPL-3.0-or-later
# Libraries that export only their own headers. Includes are written from the
# top of the tree ("store/sheet.h"), but no target sees the whole tree: each
# library gets a folder of its own in the build tree holding one link, named
# after its source folder, so a file compiles only against the headers of the
# libraries it links.
include(${CMAKE_CURRENT_LIST_DIR}/OrvenneWarnings.cmake)

# orvenne_include_root(TARGET SCOPE FOLDER [FILE...]): puts FOLDER (relative to
# the top of the tree) on TARGET's include path under its own name, with SCOPE
# (PUBLIC, PRIVATE or INTERFACE). With FILEs, only those files of the folder.
function(orvenne_include_root target scope folder)
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "orvenne_include_root(${target}): no folder ${folder}")
  endif()
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY ${parent})
  if(ARGN)
    file(MAKE_DIRECTORY ${link})
    foreach(name IN LISTS ARGN)
      file(CREATE_LINK ${source}/${name} ${link}/${name} SYMBOLIC COPY_ON_ERROR)
    endforeach()
  else()
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})
    endif()
    file(CREATE_LINK ${source} ${link} SYMBOLIC COPY_ON_ERROR)
    # A folder that cannot be linked (Windows without the right to) comes out
    # of COPY_ON_ERROR empty: it gets one forwarding header per header instead,
    # which follow the sources as they change; a new header reconfigures.
    if(NOT IS_SYMLINK ${link} OR ORVENNE_FORWARDING_HEADERS)
      file(REMOVE_RECURSE ${link})
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
      foreach(header IN LISTS headers)
        file(CONFIGURE OUTPUT ${link}/${header} CONTENT "#include \"${source}/${header}\"\n")
      endforeach()
    endif()
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# orvenne_library(NAME [FOLDER folder] [CONVERSION] [SOURCES ...] [HEADERS ...]):
# a static library of SOURCES exporting its FOLDER (by default the folder of
# the calling CMakeLists.txt), with the project's warnings (CONVERSION: see
# orvenne_warnings). Without SOURCES it is a header-only library exporting
# only HEADERS of its folder.
function(orvenne_library name)
  cmake_parse_arguments(L "CONVERSION" "FOLDER" "SOURCES;HEADERS" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvenne_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT L_FOLDER)
    file(RELATIVE_PATH L_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES} ${L_HEADERS})
    orvenne_include_root(${name} PUBLIC ${L_FOLDER})
    if(L_CONVERSION)
      orvenne_warnings(${name} CONVERSION)
    else()
      orvenne_warnings(${name})
    endif()
  else()
    if(NOT L_HEADERS)
      message(FATAL_ERROR "orvenne_library(${name}): neither SOURCES nor HEADERS")
    endif()
    add_library(${name} INTERFACE)
    orvenne_include_root(${name} INTERFACE ${L_FOLDER} ${L_HEADERS})
  endif()
endfunction()
