tamsel_fuzz(data_asset SOURCES fuzz_data_asset.cpp DEPS tamsel::avatar_data tamsel::room_seats)
