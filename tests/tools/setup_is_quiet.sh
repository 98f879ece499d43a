#!/usr/bin/env bash
# tools/setup (and so tools/run and tools/test) on a build that is up to date prints
# nothing; what it does build, and any error, still shows, with the build's exit status.
# A small project with a globbed source list stands in for Calvox's build folder.
set -uo pipefail
setup="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$scratch/src"
cat > "$scratch/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(fixture C)
file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
add_executable(fixture ${sources})
CMAKE
echo 'int main(void) { return 0; }' > "$scratch/src/main.c"
cmake -S "$scratch/src" -B "$scratch/build" -G Ninja > /dev/null || { echo "cannot configure the fixture"; exit 1; }
cmake --build "$scratch/build" > /dev/null || { echo "cannot build the fixture"; exit 1; }

run_setup() {
  env -u CALVOX_CMAKE_ARGS CALVOX_BUILD_DIR="$scratch/build" "$setup" > "$scratch/out" 2> "$scratch/err"
}

# nothing to build: not a word, on either stream
run_setup; status=$?
[[ $status -eq 0 ]] || fail "up to date: exit status $status"
[[ ! -s "$scratch/err" && ! -s "$scratch/out" ]] || fail "up to date, it printed: $(cat "$scratch/out" "$scratch/err")"

# a changed source and a new one found by the glob: the build says what it builds
echo 'int main(void) { return 0; } /* changed */' > "$scratch/src/main.c"
echo 'int other(void) { return 1; }' > "$scratch/src/other.c"
run_setup; status=$?
[[ $status -eq 0 ]] || fail "after a change: exit status $status"
grep -q 'Building C object .*main\.c' "$scratch/err" || fail "after a change, no build line on stderr: $(cat "$scratch/err")"
grep -q 'Building C object .*other\.c' "$scratch/err" || fail "a new source was not built: $(cat "$scratch/err")"

# an error is shown and fails the call
echo 'int main(void) { return undeclared; }' > "$scratch/src/main.c"
run_setup; status=$?
[[ $status -ne 0 ]] || fail "a broken build exited 0"
grep -q "undeclared" "$scratch/err" || fail "the compiler's error is not on stderr: $(cat "$scratch/err")"

[[ $failures -eq 0 ]] && echo "tools/setup: quiet when up to date, the build's output and status otherwise"
exit $((failures > 0))
