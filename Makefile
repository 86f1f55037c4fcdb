# The two commands a player or developer needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug

.PHONY: deps release debug play test bench format install package fuzz soak test-arm64 web serve-web test-web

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

# The sanitizer build runs every test; the seeded game must also end in its golden state at -O2, and
# the Debian package must unpack and play.
test: debug
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target highrise
	@bash scripts/determinism.sh $(RELEASE)/highrise
	ctest --preset debug -j $(JOBS)
	@$(MAKE) --no-print-directory package
	@bash scripts/package-test.sh build/highrise_*.deb
	@$(MAKE) --no-print-directory test-web

# The browser build in build/web (Debian's emscripten; SDL2 and SQLite built from Debian's sources).
web:
	@JOBS=$(JOBS) bash scripts/web-build.sh build/web

WEB_PORT ?= 8080
serve-web: web
	@echo "Highrise in a browser: http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

# The browser tests: headless Chromium on the page, through puppeteer-core pinned in tests/web.
test-web: web
	@bash scripts/web-test.sh

# The desktop figures, then the browser build's rows of the same table.
bench: release web
	@HIGHRISE_BENCH=1 bash scripts/install-deps.sh
	@bash scripts/bench.sh $(RELEASE)
	@bash scripts/web-bench.sh build/web

format:
	@find src tests bench $(wildcard fuzz) \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

# libFuzzer binaries (clang) of every fuzz/ target, all run side by side for FUZZ_SECONDS each;
# new inputs go to build/fuzz/corpus, crashes to build/fuzz/artifacts.
FUZZ_SECONDS ?= 60
fuzz:
	@HIGHRISE_EXTRAS=1 bash scripts/install-deps.sh
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh build/fuzz

# The long monkey soak (sanitizer build): SOAK_MOVES moves of seeded sessions.
SOAK_MOVES ?= 10000
soak: debug
	@cmake --build --preset debug -j $(JOBS) --target test_soak
	cd $(DEBUG) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HIGHRISE_SOAK_MOVES=$(SOAK_MOVES) ./tests/test_soak

# Cross build for aarch64 with its unit and scenario tests under qemu-user. The first run installs the
# cross compiler, qemu and mmdebstrap and unpacks Debian's arm64 libraries into build/arm64-root.
test-arm64:
	@JOBS=$(JOBS) bash scripts/test-arm64.sh build/arm64

install: release
	cmake --install $(RELEASE)

# The Debian package of the release build, as build/highrise_VERSION_ARCH.deb.
package: release
	@rm -f build/highrise_*.deb
	@cd $(RELEASE) && cpack -G DEB -B $(CURDIR)/build/package >/dev/null
	@cp build/package/highrise_*.deb build/
	@ls build/highrise_*.deb
