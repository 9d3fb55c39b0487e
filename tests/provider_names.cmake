# Every provider is registered under the name of its constant (see scripts/check-provider-names).
add_test(NAME provider_names COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-provider-names)
