# Sourced by the scripts in the folder above: the build with short output.

# ninja's one status line where the output is a terminal; elsewhere (CI, a
# pipe, a log file) a line before and after. Either way the output of a
# failing command, and any warning, shows in full.
#   quiet_build BUILD-FOLDER [cmake --build options...]
quiet_build() {
  local dir=$1
  shift
  if [[ -t 1 && ${TERM:-dumb} != dumb ]]; then
    cmake --build "$dir" "$@"
  else
    echo "build: building in $dir"
    cmake --build "$dir" "$@" -- --quiet
    echo "build: done"
  fi
}
