# Run by CPack after it has installed and stripped the files of a Debian
# package, before packing them: removes the compiler's .comment and .note
# sections from the programs, as Debian's own tools (dh_strip) do.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_TRESMOLVADIN_OBJCOPY}" --remove-section=.comment --remove-section=.note
                            "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
