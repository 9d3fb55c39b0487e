# Every provider is defined with VANTREL_PROVIDER, which names it after its constant (see
# scripts/check-provider-names).
add_test(NAME provider_names COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-provider-names)
