# Installed programs find the library beside them: their run path is the
# library folder relative to the program's own folder, so the installed
# tree can be moved as a whole.
file(RELATIVE_PATH TOLVAR_BIN_TO_LIB
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
if(APPLE)
  set(TOLVAR_INSTALL_RPATH "@loader_path/${TOLVAR_BIN_TO_LIB}")
else()
  set(TOLVAR_INSTALL_RPATH "$ORIGIN/${TOLVAR_BIN_TO_LIB}")
endif()

function(tolvar_program_rpath target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${TOLVAR_INSTALL_RPATH}")
endfunction()
