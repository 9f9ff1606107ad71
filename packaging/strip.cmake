# Run by CPack on the files staged for the package: the programs lose their
# symbols and the compiler's notes, as dh_strip leaves them.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*)
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_CALGEN_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
