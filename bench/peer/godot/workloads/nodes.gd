# N nodes, each with a trivial per-frame script.
extends Node

const Ticker = preload("res://workloads/ticker.gd")
var count = 0


func build(n):
	count = n
	for i in n:
		add_child(Ticker.new())


func check():
	return str(get_child(0).n)
