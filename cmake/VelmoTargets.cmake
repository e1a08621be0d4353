# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Helpers that every room's CMakeLists uses.

# Makes the given headers of a room reachable as "room/Header.h" for `target` and for whatever
# links it, and for nothing else. Each target gets an include root of its own in the build tree
# that holds links to just these headers: the source root is never an include path, so a room
# that includes another room's header without naming its target in target_link_libraries does
# not compile.
function(velmo_export_headers target scope room)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    # Laid anew at every configure, so that a header taken off the list is gone too.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${room})
    foreach(header ${ARGN})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${room}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# The warnings and, in a sanitizer or fuzz configuration, the sanitizers, for one compiled target.
function(velmo_compile_defaults target)
    target_link_libraries(${target} PRIVATE velmo_warnings velmo_sanitizers)
endfunction()

# A room's static library: its sources, its headers exported as "room/Header.h" (every header of
# the folder unless HEADERS names them) and the compile defaults. Its dependencies stay a
# target_link_libraries line in the room's CMakeLists.txt.
function(velmo_add_room target room)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "SOURCES;HEADERS")
    add_library(${target} STATIC ${ARG_SOURCES})
    if(NOT ARG_HEADERS)
        file(GLOB ARG_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    velmo_export_headers(${target} PUBLIC ${room} ${ARG_HEADERS})
    velmo_compile_defaults(${target})
endfunction()
