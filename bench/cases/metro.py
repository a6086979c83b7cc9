"""The tile grid with 10,000 tiles against a QListView in icon mode holding the same items with
the same icons and grid size: one layout and one full paint of a 1280 x 800 view."""
from run import Case, Side, output_stdout


def cases(ctx):
    prog = ctx.bin("jxbench_MetroWidget")
    grid = output_stdout(r"(columns=\d+ rows=\d+)")
    return [
        Case("Tile grid, 10k tiles: layout + paint of 1280x800",
             ours=Side([prog, "grid", "10000"], output=grid),
             peer=Side([prog, "listview", "10000"], output=grid),
             peer_name="QListView (icon mode)",
             # seconds: the first layout and paint (icons decoded on the way); warm: the
             # median of 20 more, what every resize and scroll step costs.
             measures=["figure:seconds", "figure:warm", "rss"],
             goal=1.0,
             note="both lay out 9 columns by 1112 rows; the list view has uniform item sizes; "
                  "both keep each tile's icon decoded (about 43 KiB a tile), hence the equal "
                  "peak memory"),
    ]
