# vfedit — top-level commands. See README.md.
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
BUILD      := build
CHECKBUILD := build-check
DEMO       := $(BUILD)/demo-board

.PHONY: all deps demo check install deb bench fuzz clean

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
	@cmake -S . -B $(CHECKBUILD) -DCMAKE_BUILD_TYPE=Debug -DVFEDIT_SANITIZE=ON \
	    -DVFEDIT_FAULT_SEAM=ON -DVFEDIT_WERROR=ON >/dev/null
	@cmake --build $(CHECKBUILD) -j $(JOBS)
	@ctest --test-dir $(CHECKBUILD) --output-on-failure -j $(JOBS)

install: all
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench:
	@tools/check-deps bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVFEDIT_TESTS=OFF -DVFEDIT_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/bench_vfedit

clean:
	rm -rf $(BUILD) $(CHECKBUILD) build-bench build-fuzz
