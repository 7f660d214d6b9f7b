// Selection and highlight bits of an item's flag byte.
bool IsSelectedFlag(float flags) { return (int(flags * 255.0 + 0.5) & 0x80) != 0; }
bool IsHighlightedFlag(float flags) { return (int(flags * 255.0 + 0.5) & 0x40) != 0; }
