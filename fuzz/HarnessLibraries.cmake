# The library each harness fuzz/<name>_fuzzer.cpp links, and with it its seed program
# fuzz/seeds/<name>_seeds.cpp (beside the tests' fixture builders): tw_engine unless named here.
# Each library brings the layers it builds on.
set(tw_fuzz_library_avi_clip tw_avi_clip)
set(tw_fuzz_library_capacity_file tw_library)
set(tw_fuzz_library_custom_list tw_media)
set(tw_fuzz_library_inspect tw_cli)
set(tw_fuzz_library_manifest tw_cli)
set(tw_fuzz_library_media_open tw_media)
set(tw_fuzz_library_package_names tw_library)
set(tw_fuzz_library_text_decoding tw_platform)
set(tw_fuzz_library_version_file tw_media)

# Sets `out` to the library of harness `name`.
function(tw_fuzz_library out name)
  if(DEFINED tw_fuzz_library_${name})
    set(${out} ${tw_fuzz_library_${name}} PARENT_SCOPE)
  else()
    set(${out} tw_engine PARENT_SCOPE)
  endif()
endfunction()
