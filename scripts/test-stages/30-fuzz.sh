#!/usr/bin/env bash
# Fuzzes the core for a bounded time (at most a minute) after replaying the
# kept regression inputs. Run scripts/fuzz SECONDS for a longer session.
set -euo pipefail
"$(dirname "$0")/../fuzz" 30
"$(dirname "$0")/../fuzz" 15 wav_reader_fuzz
"$(dirname "$0")/../fuzz" 10 view_renderers_fuzz
exec "$(dirname "$0")/../fuzz" 15 disk_reader_fuzz
