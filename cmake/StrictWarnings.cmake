# Shadowed names and narrowing conversions (-Wshadow -Wconversion), turned on per target, so that a target whose code
# is free of them stays so while the others are brought there. They are errors where MARQUETRIX_WERROR makes every
# warning one. GCC only: Clang's -Wconversion holds sign changes too, which the code has not been held to.

# marquetrix_strict_warnings(TARGET...): the two warnings for these targets' own sources.
function(marquetrix_strict_warnings)
    if(NOT MARQUETRIX_STRICT_WARNINGS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_compile_options(${target} PRIVATE -Wshadow -Wconversion)
    endforeach()
endfunction()

# marquetrix_strict_warnings_below(FOLDER... EXCEPT TARGET...): the two warnings for every target compiled in these
# folders (of the source tree) and the folders below them, except the targets named, which still have some.
function(marquetrix_strict_warnings_below)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "EXCEPT")
    # Only the folders the build took in (the tests and the benchmarks may be left out).
    get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
    set(folders)
    foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
        if(${CMAKE_SOURCE_DIR}/${folder} IN_LIST added)
            list(APPEND folders ${CMAKE_SOURCE_DIR}/${folder})
        endif()
    endforeach()
    set(targets)
    while(folders)
        list(POP_FRONT folders folder)
        get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${below})
        get_property(here DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS here)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
               AND NOT target IN_LIST arg_EXCEPT)
                list(APPEND targets ${target})
            endif()
        endforeach()
    endwhile()
    marquetrix_strict_warnings(${targets})
endfunction()
