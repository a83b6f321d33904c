#pragma once

// The product names of the maker's atlases, which the user knows them by
// before they are installed: the names of ids 310, 350, 351 and 378, null
// for any other id.
const char* FindAtlasProductName(unsigned atlasId);

// The product name of an atlas id; a general name for ids that have none.
const char* AtlasProductName(unsigned atlasId);
