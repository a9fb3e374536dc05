#!/usr/bin/env bash
# Fuzzes the core for a bounded time (at most a minute) after replaying the
# kept regression inputs. Run scripts/fuzz SECONDS for a longer session.
set -euo pipefail
exec "$(dirname "$0")/../fuzz" 45
