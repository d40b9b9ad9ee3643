# One helper per kind of test, so adding a test file is one line. Every test binary links
# zfs_test_support (tests/support); tests reach the real recordings only through it.
find_package(GTest REQUIRED)
include(GoogleTest)

set(ZFS_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")

# zfs_gtest_binary(name source...): the GoogleTest binary behind the two helpers below.
function(zfs_gtest_binary name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE zfs_core zfs_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZFS_TEST_DATA_DIR="${ZFS_TEST_DATA_DIR}")
endfunction()

# zfs_add_gtest(name source...): a GoogleTest binary over the core library.
function(zfs_add_gtest name)
  zfs_gtest_binary(${name} ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# zfs_add_concurrency_gtest(name source...): the same, labelled for the ThreadSanitizer job.
function(zfs_add_concurrency_gtest name)
  zfs_gtest_binary(${name} ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS concurrency)
endfunction()

# zfs_qttest_binary(name source...): the Qt Test binary behind the two helpers below.
function(zfs_qttest_binary name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE zfs_ui zfs_test_support Qt6::Test)
  target_compile_definitions(${name} PRIVATE ZFS_TEST_DATA_DIR="${ZFS_TEST_DATA_DIR}")
endfunction()

# zfs_add_qttest(name source...): a Qt Test binary over the window, run offscreen.
function(zfs_add_qttest name)
  zfs_qttest_binary(${name} ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zfs_add_x_qttest(name source...): the same under xvfb-run, for a test whose desktop
# parts (the GTK platform theme) need an X display while Qt still draws offscreen.
function(zfs_add_x_qttest name)
  zfs_qttest_binary(${name} ${ARGN})
  add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
