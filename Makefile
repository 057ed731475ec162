# vfedit — top-level commands. See README.md.
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
BUILD      := build
CHECKBUILD := build-check
DEMO       := $(BUILD)/demo-board
# The makes that cmake --build runs print no Entering/Leaving directory lines;
# the compilers' warnings and errors still show.
MAKEFLAGS  += --no-print-directory

.PHONY: all deps demo check install deb bench fuzz fuzz-build format format-check clean

all: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVFEDIT_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/check-deps build

demo: all
	@rm -rf $(DEMO)
	@$(BUILD)/mkboard $(DEMO)
	@cd $(DEMO) && ../vfedit; status=$$?; [ $$status -eq 1 ] || exit $$status

check:
	@tools/check-deps check
	@$(MAKE) --no-print-directory format-check
	@cmake -S . -B $(CHECKBUILD) -DCMAKE_BUILD_TYPE=Debug -DVFEDIT_SANITIZE=ON \
	    -DVFEDIT_FAULT_SEAM=ON -DVFEDIT_WERROR=ON -DVFEDIT_BENCH=ON >/dev/null
	@cmake --build $(CHECKBUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	@ctest --test-dir $(CHECKBUILD) --output-on-failure -j $(JOBS)

# The fuzz entries built (not run) with clang, where clang and its fuzzer
# runtime are installed, so that they cannot stop building unseen.
fuzz-build:
	@if command -v clang++ >/dev/null && dpkg -s libclang-rt-14-dev 2>/dev/null | \
	    grep -qx 'Status: install ok installed'; then \
	    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	        -DVFEDIT_TESTS=OFF -DVFEDIT_FUZZ=ON >/dev/null && \
	    cmake --build build-fuzz -j $(JOBS) --target board_fuzz describe_fuzz describe_seeds; \
	else echo "vfedit: no clang with its fuzzer runtime here; the fuzz entries are not built"; fi

# The sources as Debian 12's clang-format writes them (.clang-format);
# `make format` rewrites them so.
FORMATTED = $(shell find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print | sort)
format-check:
	@tools/check-deps format
	@clang-format --dry-run --Werror $(FORMATTED) || \
	    { echo "vfedit: sources not formatted as .clang-format says; run make format" >&2; exit 1; }

format:
	@tools/check-deps format
	@clang-format -i $(FORMATTED)

install: all
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The package the Debian way: dpkg-buildpackage on a copy of the sources in
# DEBBUILD, so that the source package, the .deb files, the .buildinfo and the
# .changes land in DEBBUILD beside it. Their dates are the changelog's, so two
# runs give the same .deb.
DEBBUILD ?= build-deb
deb:
	@tools/check-deps deb
	@version=$$(dpkg-parsechangelog -l debian/changelog -S Version) && \
	    rm -rf "$(DEBBUILD)" && mkdir -p "$(DEBBUILD)/vfedit-$$version" && \
	    tar -cf - --exclude-vcs --exclude=./build --exclude='./build-*' --exclude='./obj-*' \
	        --exclude='*.vxa' . | tar -xf - -C "$(DEBBUILD)/vfedit-$$version" && \
	    cd "$(DEBBUILD)/vfedit-$$version" && \
	    { DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc >../build.log 2>&1 || \
	        { cat ../build.log; exit 1; }; }
	@ls $(abspath $(DEBBUILD))/vfedit_*.deb

bench:
	@tools/check-deps bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVFEDIT_TESTS=OFF -DVFEDIT_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/bench_vfedit

# libFuzzer for FUZZTIME seconds on each entry: board_fuzz (the readers of the
# board's files and DOS path resolution) and describe_fuzz (the description
# reader on uploads, seeded with small archives of every kind it reads and the
# crafted uploads that describe_seeds writes). New
# inputs that reach more code are kept in the entry's corpus under tests/fuzz,
# an input that fails in its crashes folder, and `make check` replays them all.
FUZZTIME ?= 60
fuzz:
	@tools/check-deps fuzz
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVFEDIT_TESTS=OFF -DVFEDIT_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target board_fuzz describe_fuzz describe_seeds
	@# The crafted uploads are made anew each run and read as seeds, never merged.
	@rm -rf build-fuzz/seeds && mkdir -p build-fuzz/seeds/corpus build-fuzz/seeds/describe_corpus
	@build-fuzz/tests/fuzz/describe_seeds build-fuzz/seeds/describe_corpus
	@# Absolute paths: the fuzz entries work in a board directory of their own.
	@set -e; for run in board_fuzz:corpus:crashes describe_fuzz:describe_corpus:describe_crashes; do \
	    entry=$${run%%:*}; dirs=$${run#*:}; corpus=$${dirs%%:*}; crashes=$${dirs#*:}; \
	    mkdir -p build-fuzz/$$corpus; \
	    build-fuzz/tests/fuzz/$$entry -max_total_time=$(FUZZTIME) -timeout=10 \
	        -artifact_prefix=$(CURDIR)/tests/fuzz/$$crashes/ $(CURDIR)/build-fuzz/$$corpus \
	        $(CURDIR)/tests/fuzz/$$corpus $(CURDIR)/build-fuzz/seeds/$$corpus; \
	    build-fuzz/tests/fuzz/$$entry -merge=1 $(CURDIR)/tests/fuzz/$$corpus \
	        $(CURDIR)/build-fuzz/$$corpus 2>&1 | tail -1; \
	done

clean:
	rm -rf $(BUILD) $(CHECKBUILD) build-bench build-fuzz $(DEBBUILD)
