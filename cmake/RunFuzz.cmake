# Runs one libFuzzer target for a fixed time (SECONDS) on a copy of its seed corpus, or, with
# RUNS=0, only replays that corpus once (each seed and the empty input).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SEEDS AND EXISTS ${SEEDS})
  file(GLOB seeds ${SEEDS}/*)
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK})
  endif()
endif()
if(DEFINED RUNS)
  set(limit -runs=${RUNS})
else()
  set(limit -max_total_time=${SECONDS})
endif()
# An input counts as a hang after 60 s: CI runs the targets at a low priority beside the
# Windows tests, where a core may be busy elsewhere for seconds at a time.
execute_process(COMMAND ${EXE} ${limit} -timeout=60 -rss_limit_mb=2048 -print_final_stats=0 ${WORK}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz target ${EXE} failed: ${rc}")
endif()
