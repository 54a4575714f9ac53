# Run by `cmake --install`: writes a file from its template with the folders of
# the prefix chosen at install time, which may differ from the one the build
# was configured with (CPack installs under /usr, for example).
set(CORVANE_DATA "${CMAKE_INSTALL_PREFIX}/${CORVANE_DATA_DIR}")
set(CORVANE_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${CORVANE_LAUNCHER_DIR}/corvane-desktop")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CORVANE_TARGET}")
configure_file("${CORVANE_TEMPLATE}" "${target}" @ONLY)
if(CORVANE_GZIP)
  # -n: no name or time stamp, so the same page always gives the same bytes.
  execute_process(COMMAND gzip -9 -n -f "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${target}")
  endif()
  set(target "${target}.gz")
endif()
message(STATUS "Installing: ${target}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
