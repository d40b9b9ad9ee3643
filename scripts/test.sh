#!/usr/bin/env bash
# Installs, checks the sources' layout and layers, builds and runs every test: the full
# build and its Debian package, then the core again under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer; the tests of the parse in a build
# of its portable forms alone; then a short run of the fuzz harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The sources keep the layout of .clang-format, and no include runs back up the layers.
bash scripts/format.sh --check
bash scripts/check-layers.sh

bash scripts/build.sh build -DZFS_WARNINGS_AS_ERRORS=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/check-package.sh build

bash scripts/build.sh build-asan -DZFS_CORE_ONLY=ON -DZFS_BUILD_BENCH=OFF \
  -DZFS_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DZFS_WARNINGS_AS_ERRORS=ON
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

bash scripts/build.sh build-tsan -DZFS_CORE_ONLY=ON -DZFS_BUILD_BENCH=OFF \
  -DZFS_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug -DZFS_WARNINGS_AS_ERRORS=ON
ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" -L concurrency

# A build that holds the portable parse forms alone (model/parse_forms.h), as a processor of
# another kind runs them: the core library and every test whose code runs a parse form (the
# line parse, the line search, the minute step of sleep), the batch program's among them.
# The tests of each form say by name that the forms of the other builds are not in this one.
portable_tests=(model/model_tests model/model_examples_tests scan/scan_tests save/save_line_parse_test
  save/save_pass_test save/realdata_save_test save/corrupt_times_test save/save_hostile_input_test
  analysis/analysis_tests report/report_rhythm_tests report/report_tests cli/parse_form_command_tests
  cli/whole_save_tests)
cmake -S . -B build-portable -G Ninja -DZFS_CORE_ONLY=ON -DZFS_BUILD_BENCH=OFF -DZFS_PORTABLE_ONLY=ON \
  -DZFS_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-portable -j "$(nproc)" --target "${portable_tests[@]##*/}"
for tests in "${portable_tests[@]}"; do
  "build-portable/tests/$tests" --gtest_brief=1
done

# A short run of every fuzz harness under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/fuzz.sh 45
