# Runs one fuzz target over its seeds and RUNS mutations of them with a fixed
# random seed, in a fresh scratch corpus so that the seeds stay as made.
#   cmake -DTARGET=... -DNAME=... -DSEEDS=... -DWORK=... -DRUNS=... -P RunSeeds.cmake
set(scratch ${WORK}/${NAME})
# Targets that write files work in TMPDIR; memory is much faster than most disks.
if(IS_DIRECTORY /dev/shm AND NOT DEFINED ENV{TMPDIR})
  set(ENV{TMPDIR} /dev/shm)
endif()
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/corpus)
set(args -seed=1 -runs=${RUNS} -rss_limit_mb=2048 -timeout=10 -artifact_prefix=${scratch}/)
if(EXISTS ${SEEDS}/${NAME}.dict)
  list(APPEND args -dict=${SEEDS}/${NAME}.dict)
endif()
execute_process(COMMAND ${TARGET} ${args} ${scratch}/corpus ${SEEDS}/${NAME} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(GLOB found ${scratch}/crash-* ${scratch}/leak-* ${scratch}/timeout-* ${scratch}/oom-*)
  message(FATAL_ERROR "fuzz_${NAME} failed (${rc}); input kept: ${found}")
endif()
