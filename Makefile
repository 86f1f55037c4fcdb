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

install: release
	cmake --install $(RELEASE)
