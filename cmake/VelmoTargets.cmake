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
