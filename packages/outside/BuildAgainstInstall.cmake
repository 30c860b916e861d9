# Installs the suite's build into a fresh prefix, configures and builds the outside project
# against it (nothing of the source tree on its include path), and runs its program offscreen.
#   cmake -DSUITE_BUILD=... -DWORK=... -DPROJECT_SOURCE=... -DFORM=... -DGENERATOR=... [-DLAUNCHER=...] -P this
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
run("install" ${CMAKE_COMMAND} --install ${SUITE_BUILD} --prefix ${WORK}/prefix)
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run("configure" ${CMAKE_COMMAND} -S ${PROJECT_SOURCE} -B ${WORK}/build -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${WORK}/prefix -DFORM=${FORM} ${launcher})
run("build" ${CMAKE_COMMAND} --build ${WORK}/build)
file(MAKE_DIRECTORY ${WORK}/home)
run("the program" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen HOME=${WORK}/home XDG_CONFIG_HOME=${WORK}/home
  ${WORK}/build/outside_form)
message(STATUS "${last_output}")
if(NOT last_output MATCHES "every control works")
  message(FATAL_ERROR "the program did not say that every control works")
endif()
