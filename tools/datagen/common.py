"""Helpers shared by the table-family modules of the data generator."""

# The highest player level: the tables by level have one row for each level 1 to MAX_LEVEL.
MAX_LEVEL = 200


class Records(dict):
    """Data modules by name (e.g. "prop_item", "scenes/scene_101") to their documents."""

    def emit(self, module, doc):
        if module in self:
            raise ValueError("data module written twice: " + module)
        self[module] = doc


def bonus(attr, amount):
    """An attribute bonus cell of the item and fate-orb tables."""
    return ["ADD", attr, amount]
