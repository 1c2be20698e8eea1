"""The named games a lesson file's "game" steps play: one module a game, each with WORLD and
build(ctx, i, step, name, next_path, first) returning a steps.Step."""
