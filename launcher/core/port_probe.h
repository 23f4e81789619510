// Local UDP port probing and "host:port" text helpers for network play.
#pragma once

#include <cstddef>

int netplay_port_bindable(int port);
int netplay_find_free_port(int start, int count);
int netplay_free_local_address(char* buffer, size_t size);
int netplay_port_of(const char* text);
int netplay_set_address_port(char* text, size_t size, int port);
