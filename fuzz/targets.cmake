# The fuzz targets and the libraries each exercises, for the fuzzing build
# (fuzz/) and for the corpus replay of the test build (tests/fuzz/).
# tools/run_fuzzers.sh reads the names from here: one call a line.
# Key names and terminals' key tables are the key tests' own.
quill_fuzz_target(key_decoder TEST_SUPPORT LIBS platform_keys platform_terminfo)
quill_fuzz_target(page_reader LIBS store platform_files platform_core)
quill_fuzz_target(help_viewer LIBS help_viewer platform_scripted platform_files)
# A whole batch file's lines and their run are the qlr tests' own.
quill_fuzz_target(batch_line TEST_SUPPORT LIBS qlr_core)
quill_fuzz_target(field_editor LIBS editor platform_scripted)
quill_fuzz_target(option_line LIBS shell platform_scripted)
# The replay model and the descriptions are the encoder tests' own.
quill_fuzz_target(screen_encoder TEST_SUPPORT LIBS platform_encoder)
