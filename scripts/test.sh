#!/usr/bin/env bash
# Installs, checks the sources' layout and layers, builds and runs every test: the full
# build and its Debian package, then the core again under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer; the model and scan tests with the
# parser's vector tricks switched off; then a short run of the fuzz harnesses.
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

# The portable forms of the parser's byte tricks on their own: only the core library and
# the model and scan tests are built and run.
cmake -S . -B build-portable -G Ninja -DZFS_CORE_ONLY=ON -DZFS_BUILD_BENCH=OFF -DZFS_PORTABLE_ONLY=ON \
  -DZFS_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-portable -j "$(nproc)" --target model_tests model_examples_tests scan_tests
for tests in model/model_tests model/model_examples_tests scan/scan_tests; do
  "build-portable/tests/$tests" --gtest_brief=1
done

# A short run of every fuzz harness under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/fuzz.sh 45
