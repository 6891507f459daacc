tamsel_fuzz(gateway_reply SOURCES fuzz_gateway_reply.cpp DEPS tamsel::net)
