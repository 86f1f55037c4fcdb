# The two commands a player or developer needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug

.PHONY: deps release debug play test bench format install fuzz soak

deps:
	@bash scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: release
	./$(RELEASE)/highrise

test: debug
	ctest --preset debug -j $(JOBS)

bench: release
	@bash scripts/bench.sh $(RELEASE)

format:
	@find src tests bench $(wildcard fuzz) \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

# libFuzzer binaries (clang) of every fuzz/ target, each run for FUZZ_SECONDS; new inputs go to build/fuzz/corpus.
FUZZ_SECONDS ?= 30
fuzz:
	@HIGHRISE_EXTRAS=1 bash scripts/install-deps.sh
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHIGHRISE_FUZZ=ON \
		-DHIGHRISE_SANITIZE=ON -DHIGHRISE_TESTS=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/fuzz_*; do \
		name=$$(basename $$f | sed 's/^fuzz_//'); mkdir -p build/fuzz/corpus/$$name; \
		echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
		SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
			$$f -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

install: release
	cmake --install $(RELEASE)
